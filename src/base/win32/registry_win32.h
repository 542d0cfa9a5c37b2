// The system registry behind the Registry interface.
#pragma once

#include "base/registry.h"

namespace ql {

class SystemRegistry : public Registry {
  public:
    std::unique_ptr<RegistryKey> CreateKey(RegistryRoot root, std::u16string_view path) override;
};

}  // namespace ql
