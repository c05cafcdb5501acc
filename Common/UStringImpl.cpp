#include "Common/UStringImpl.h"

namespace orv {

void IMPL_ORV_UStringAssignAscii(UString& target, const char*, int, UStringEncoding) {
    target.units_.assign(1, 0);
}

UString::UString() : units_(1, 0) {}
UString::UString(const char* bytes, int length, UStringEncoding encoding) : UString() {
    IMPL_ORV_UStringAssignAscii(*this, bytes, length, encoding);
}
UString::UString(const char*, size_t) : UString() {}
UString::UString(const std::wstring&) : UString() {}
UString UString::FromUnits(const UInt16* units, size_t count) {
    UString text;
    text.units_.assign(units, units + count);
    text.units_.push_back(0);
    return text;
}
std::wstring UString::ToWString() const {
    return std::wstring();
}
std::string UString::ToUTF8String() const {
    return std::string();
}

}  // namespace orv
