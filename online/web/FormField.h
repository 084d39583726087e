// One field of a form post: a plain name and value, or a file sent from memory.
#pragma once

#include <string>

struct FormField {
    enum Kind { Plain = 0, File = 2 };

    std::string name;
    std::string value;  // the field's value, or the file name for a file
    std::string content;  // the file's bytes
    int kind = Plain;
};
