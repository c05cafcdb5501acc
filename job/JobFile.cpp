#include "job/JobFile.h"

namespace orv {

void ReadJobFile(JobOptions&, const UString&) {}

}  // namespace orv
