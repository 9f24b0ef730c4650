// Builds the infringement reference the program ships and writes it as a C++ source:
//   karvelon_reference_livree <list folder> <work folder> <source to write>
// The reference file itself stays in the work folder.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "infringement-tools/ReferenceLivree.h"
#include "platform/FileOps.h"

namespace {

// Writes the bytes as a C++ array, sixteen to a row, with a function that returns a view of them.
// The array has static storage, so the view stays valid while the program runs.
std::string Source(const std::string& octets) {
    std::string texte =
        "// Made at build time by karvelon_reference_livree from infringement-tools/donnees.\n"
        "#include \"model/reference/uReferenceInfractionsLivree.h\"\n\n"
        "namespace karvelon {\n\nnamespace {\n\nconstexpr unsigned char kOctets[] = {";
    char octet[8];
    for (std::size_t i = 0; i < octets.size(); ++i) {
        if (i % 16 == 0) texte += "\n   ";
        // Without the cast, a byte such as 0xe9 could be sign-extended and printed as 0xffffffe9,
        // which the buffer would cut short. With it, " 0xe9," takes six characters and its
        // terminator.
        std::snprintf(octet, sizeof octet, " 0x%02x,", static_cast<unsigned char>(octets[i]));
        texte += octet;
    }
    // The length comes from sizeof, so zero bytes within the reference do not end the view.
    texte +=
        "\n};\n\n}  // namespace\n\n"
        "std::string_view ReferenceInfractionsLivree() {\n"
        "    return {reinterpret_cast<const char*>(kOctets), sizeof kOctets};\n}\n\n"
        "}  // namespace karvelon\n";
    return texte;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <list folder> <work folder> <source to write>\n", argv[0]);
        // Wrong usage exits with 2 and a failed build with 1, so a build script can tell them
        // apart.
        return 2;
    }
    try {
        const std::filesystem::path travail = argv[2];
        const std::filesystem::path reference = travail / "INFRACTION-LIVREE.REF";
        if (karvelon::ConstruitReferenceLivree(argv[1], travail, reference) != karvelon::TIssueConstruction::Terminee) {
            std::fprintf(stderr, "%s: the reference could not be built from %s\n", argv[0], argv[1]);
            return 1;
        }
        // The source is written last, once the reference is complete and read back, so an earlier
        // failure leaves an existing source untouched.
        karvelon::platform::WriteFileAtomic(argv[3], Source(karvelon::platform::ReadFileBounded(reference, 1u << 24)));
    } catch (const std::exception& erreur) {
        std::fprintf(stderr, "%s: %s\n", argv[0], erreur.what());
        return 1;
    }
    return 0;
}
