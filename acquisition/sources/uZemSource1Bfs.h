#pragma once
// Base of the sources that find their data as files (USB keys, the download key's contents):
// every question about a session item is answered from the item.
#include "acquisition/sources/uZemSource1B.h"

namespace karvelon::acquisition {

class TZem_Source1Bfs : public TZem_Source1b {
public:
    // The item's identifier (empty when the session or item does not exist). Period, type,
    // holder and download date come from the item through the base.
    std::string GetSessionName(std::uint32_t sessionID, std::int32_t index) override;
};

}  // namespace karvelon::acquisition
