/*
 * Answers the display-name question from the stored item, giving empty text when there is none.
 */
#include "acquisition/sources/uZemSource1Bfs.h"

namespace karvelon::acquisition {

std::string TZem_Source1Bfs::GetSessionName(std::uint32_t sessionID, std::int32_t index) {
    const TZem_File1Bfs* item = GetItem(sessionID, index);
    return item ? item->Identifier : std::string();
}

}  // namespace karvelon::acquisition
