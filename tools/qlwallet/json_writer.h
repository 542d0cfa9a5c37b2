// A small streaming JSON writer for qlwallet's --json output.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qlwallet {

// Chained calls append to Text(). For example, BeginArray().Number(1).Number(2).EndArray() gives
// [1,2].
class JsonWriter {
  public:
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    JsonWriter& Key(std::string_view key);
    JsonWriter& String(std::string_view utf8);
    JsonWriter& String(std::u16string_view utf16);
    JsonWriter& Number(int64_t value);
    JsonWriter& Bool(bool value);
    JsonWriter& Null();

    const std::string& Text() const { return out_; }

  private:
    void BeforeValue();
    std::string out_;
    // True when the next value at this level must be preceded by a comma.
    bool needComma_ = false;
};

}  // namespace qlwallet
