/*
 * Reads the whole file into memory and parses it line by line, so the parser also works on text
 * from elsewhere. Unknown keywords are skipped, and a file that cannot be opened yields the
 * default, empty configuration.
 */
#include "platform/net/ResolverConfig.h"

#include <fstream>
#include <sstream>

namespace platform::net {

ResolverConfig parseResolverConfig(const std::string& text)
{
    ResolverConfig config;
    std::string domain;
    std::string firstSearch;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // Comments begin with '#' or ';' in the first column; words are
        // separated by blanks.
        if (line.empty() || line[0] == '#' || line[0] == ';')
            continue;
        std::istringstream words(line);
        std::string keyword;
        std::string value;
        // A keyword without a value is ignored, and so are words after the first value: "search a
        // b" keeps only a.
        if (!(words >> keyword >> value))
            continue;
        if (keyword == "nameserver")
            config.Nameservers.push_back(value);
        else if (keyword == "domain")
            domain = value;
        else if (keyword == "search")
            firstSearch = value;
    }
    // A domain line wins over a search line wherever each stands.
    config.Domain = domain.empty() ? firstSearch : domain;
    return config;
}

ResolverConfig readResolverConfig(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return {};
    std::ostringstream text;
    text << file.rdbuf();
    return parseResolverConfig(text.str());
}

} // namespace platform::net
