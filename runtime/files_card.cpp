#include "runtime/files_card.h"

namespace {

bool unmounted() { return false; }
int missing(std::string_view) { return 2; }
std::optional<std::vector<uint8_t>> no_file(std::string_view) { return std::nullopt; }
bool no_dir(std::string_view, std::vector<CardDirEntry>&) { return false; }
bool no_object(std::string_view, uint64_t&, std::vector<uint8_t>&) { return false; }
bool no_folder(std::string_view) { return false; }

const CardOps unmounted_card{unmounted, missing, no_file, no_dir, no_object, no_folder};
const CardOps* installed = nullptr;

}  // namespace

const CardOps& card_ops() { return installed ? *installed : unmounted_card; }

void card_ops_install(const CardOps* ops) { installed = ops; }
