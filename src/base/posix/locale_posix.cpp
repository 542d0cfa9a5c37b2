#include "base/locale.h"

namespace ql {

// The native build serves tools and tests: it speaks English (United States) whatever the
// environment says, so output does not depend on the machine.
const Locale& UserLocale() {
    static const FixedLocale locale;
    return locale;
}

}  // namespace ql
