#include "Common/UnicodeUtils.h"

namespace orv {
namespace Uni {

void CodePoint_to_UTF8_Multi(UInt32, byte*, size_t, size_t& written) {
    written = 0;
}
void CodePoint_from_UTF8_Multi(const byte*, size_t, UInt32& cp, size_t& consumed) {
    cp = 0;
    consumed = 0;
}
void CodePoint_to_UTF16Nat_Surrogate(UInt32, UInt16& high, UInt16& low) {
    high = low = 0;
}
void CodePoint_from_UTF16Nat_Surrogate(const UInt16*, size_t, UInt32& cp, size_t& consumed) {
    cp = 0;
    consumed = 0;
}
void ConvertUTF16ToUTF8(const UInt16*, size_t, byte*, size_t, size_t& consumed, size_t& written) {
    consumed = written = 0;
}
void ConvertUTF8ToUTF16(const byte*, size_t, UInt16*, size_t, size_t& consumed, size_t& written) {
    consumed = written = 0;
}
void FromUTF16Native(const UInt16*, size_t, std::string& out) {
    out.clear();
}
void ToUTF16Native(const byte*, size_t, std::string& out) {
    out.clear();
}

}  // namespace Uni
}  // namespace orv
