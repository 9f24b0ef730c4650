/*
 * Gives callers one shared set of ports, built on first use.
 */
#include "scanner-console/common/CardLinkPorts.h"

namespace karvelon::console {

CardLinkPorts& PortsCarte() {
    static NoCardLinkPorts ports;
    return ports;
}

}  // namespace karvelon::console
