/*
 * Formats an Error as one line: the message, then the tag code and byte offset when either is
 * nonzero.
 */
#include "Error.h"

namespace swf {

std::string Error::describe() const
{
    std::string s = message;
    if (tagCode)
        s += " (tag " + std::to_string(tagCode) + ")";
    if (offset)
        s += " at byte " + std::to_string(offset);
    return s;
}

} // namespace swf
