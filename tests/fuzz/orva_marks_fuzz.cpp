// The placement file of the Orvane mode (".marks") against arbitrary bytes: it never
// faults, every kind of mark lands in all of its lists alike, and a level with letters
// holds at least ten monsters.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/host_board.h"
#include "kernel/kernel_init.h"
#include "modes/orvane/rt_orva.h"
#include "modes/orvane/rt_orva_keys.h"
#include "rt/store.h"
#include "runtime/run_context.h"

namespace k = modes::keys;

namespace {

// Lists of one kind of mark, which grow together.
bool same_lengths(std::initializer_list<std::string_view> names) {
    double n = rt::list_len(*names.begin());
    for (std::string_view name : names)
        if (rt::list_len(name) != n) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = (kernel::kernel_ensure_init(), board::host_console_echo(false), true);
    (void)ready;
    if (size == 0) return 0;
    bool hub = data[0] & 1;
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    runtime::RunContext run;
    runtime::RunContextScope scope(run);
    modes::ov_place_marks(text, hub);
    if (!same_lengths({k::sp_x, k::sp_y, k::sp_z, k::sp_v}) ||
        !same_lengths({k::sn_x, k::sn_y, k::sn_z, k::sn_face, k::sn_emb, k::sn_name, k::sn_dlg, k::sn_ph}) ||
        !same_lengths({k::sl_x, k::sl_y, k::sl_z, k::sl_f, k::sl_ch, k::sl_ph}) ||
        !same_lengths({k::sm_x, k::sm_y, k::sm_z, k::sm_vx, k::sm_vy, k::sm_vz, k::sm_s, k::sm_yin, k::sm_cd}))
        abort();
    if (rt::list_len(k::sl_x) > 0 && rt::list_len(k::sm_x) < 10) abort();
    return 0;
}
