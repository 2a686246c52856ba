// Popup ageing, the same in every mode that shows popups.
#include "modes/common/rt_popups.h"

#include "modes/common/rt_lists.h"
#include "rt/store.h"

namespace modes {

void age_popups(double dt, double life, std::span<const std::string_view> family) {
    for (double i = rt::list_len(keys::pp_t) - 1; i >= 0; i--) {
        double a = lists::item(keys::pp_t, i) + dt;
        if (a > life) {
            for (std::string_view list : family) rt::list_del(list, i);
        } else {
            lists::set(keys::pp_t, i, a);
        }
    }
}

}  // namespace modes
