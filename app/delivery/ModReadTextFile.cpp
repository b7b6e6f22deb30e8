/*
 * Reads a file in binary mode, so line ends stay unchanged; one that cannot be opened reads as
 * empty.
 */
#include "app/delivery/ModReadTextFile.h"

#include <fstream>
#include <iterator>

namespace ModReadTextFile {

std::string ReadTextFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace ModReadTextFile
