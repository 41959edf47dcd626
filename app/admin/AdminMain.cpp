/*
 * Hands the arguments after the program name to admin::run.
 */
#include <iostream>

#include "app/admin/AdminCommands.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return admin::run(args, std::cout, std::cerr);
}
