#include "fs/volume.h"

#include <cstring>

#include "fs/current_users.h"
#include "kernel/console.h"

namespace veskfs {

void reset_volume(Volume& v, BlockDevice& device, uint32_t start) {
    v.device = &device;
    v.start_sector = start;
    v.mounted = false;
    v.refusal = Status::ok;
    v.write_depth = 0;
    v.damaged = false;
    v.older_root = false;
    memset(&v.index, 0, sizeof v.index);
    reset_root_history(v);
    v.committed = {};
    memset(&v.last_listing, 0, sizeof v.last_listing);
    set_user_names(v, "root");
    memset(v.header, 0, sizeof v.header);
}

Status writable(const Volume& v) {
    if (!v.mounted) return Status::not_mounted;
    return v.refusal;
}

void note_damage(Volume& v) {
    if (v.damaged) return;
    v.damaged = true;
    // A failed commit's refusal stays: it says more about the sectors it was writing.
    if (v.refusal == Status::ok || v.refusal == Status::read_only) v.refusal = Status::card_damaged;
    if (v.on_console) say_card_damaged();
}

void say_card_damaged() {
    kernel::console_write("storage: the card is damaged -- veskfs is read-only, nothing is written to it\n");
}

}  // namespace veskfs
