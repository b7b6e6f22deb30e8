#pragma once

#include <string_view>

// The access key of a caption, in lower case: the character after its first
// "&", or after the first "&" behind a doubled "&&"; 0 for none. Only the
// first doubled pair is skipped: a second "&&" leaves no access key.
char AccessKeyOf(std::string_view caption);
