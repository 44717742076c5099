// gumbo-parse-page FILE: reads a page and parses it with gumbo, nothing more. The baseline process of
// StartupBench: what a run on the HTML parser must at least do.
#include <gumbo.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: gumbo-parse-page FILE\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "gumbo-parse-page: cannot open " << argv[1] << "\n";
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const std::string html = text.str();
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, html.data(), html.size());
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    return 0;
}
