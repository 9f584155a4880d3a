// A stand-in for the program that aspects hands over to on Windows: writes how many
// arguments it got into handover.out in the current folder and ends with status 7.
#include <cstdio>

int main(int argc, char**) {
    if (std::FILE* out = std::fopen("handover.out", "wb")) {
        std::fprintf(out, "arguments %d\n", argc - 1);
        std::fclose(out);
    }
    return 7;
}
