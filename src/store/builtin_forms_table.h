// The built-in forms as data; read it through BuiltInForm, which checks the number.
#pragma once

#include "store/builtin_forms.h"

namespace ql {

extern const BuiltInFormDef kBuiltInForms[kBuiltInFormCount];

}  // namespace ql
