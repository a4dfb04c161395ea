#include "engine/Object.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace engine::detail {

namespace {
// "... [with T = game::Chip]" (or "[T = game::Chip]"): the type after "T = ".
std::string_view HandleType(std::string_view signature) {
    size_t at = signature.find("T = ");
    if (at == std::string_view::npos) return signature;
    std::string_view rest = signature.substr(at + 4);
    size_t end = rest.find_first_of(";]");
    return end == std::string_view::npos ? rest : rest.substr(0, end);
}
}  // namespace

void EmptyRefDereferenced(std::string_view signature) {
    // Straight to standard error: tests may have silenced the log, and the process ends now.
    std::string type(HandleType(signature));
    std::fprintf(stderr, "Ref<%s> dereferenced while empty (never set, or its object is gone)\n", type.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine::detail
