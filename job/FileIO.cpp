#include "job/FileIO.h"

namespace orv {

void ReadFileBytes(const UString&, std::vector<unsigned char>& bytes) {
    bytes.clear();
}
void WriteFileBytes(const UString&, const std::string&) {}

}  // namespace orv
