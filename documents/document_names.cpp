/*
 * Cuts paths down to the base name used in titles and to a short upper-case extension.
 */
#include "documents/document_names.h"

std::string gPatternBaseName;

std::string DocumentBaseName(const std::string& path)
{
    const std::size_t slash = path.find_last_of("\\/");
    std::string part = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t point = part.find_last_of('.');
    // "data.v2.sta" becomes "data.v2", while ".sta" stays whole.
    if (point != std::string::npos && point > 0) part.resize(point);
    return part;
}

std::string GetFileExtensionUpper(const std::string& name)
{
    const std::size_t point = name.find_last_of('.');
    std::string ext = point == std::string::npos ? std::string() : name.substr(point + 1);
    // "a.c" gives "C", "a.html" gives "TML", and "iris" without a point gives "RIS".
    if (point == std::string::npos || ext.size() > 3) ext = name.size() > 3 ? name.substr(name.size() - 3) : name;
    for (char& c : ext)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return ext;
}
