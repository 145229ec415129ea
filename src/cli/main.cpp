#include "cli/Runner.h"

#include <iostream>

int main(int argc, char** argv) {
    return lattisim::cli::Main(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                               std::cerr);
}
