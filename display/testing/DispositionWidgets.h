#pragma once
// The layout of a shown window as its user sees it: every visible label, button, group-box title,
// column title and cell of a table the program fills shows its whole text, no widget lies beyond
// its parent's edge, tabs do not scroll while their tab widget has room for them, no two visible
// widgets of one parent overlap (nor does a widget cover its group box's title), and no text field
// is lower than its font's height.
// The pages of the tab widgets are shown one after the other; the pages a stacked widget hides
// are not looked at, nor the widgets laid over a sibling on purpose (SetSuperpose).
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace karvelon::testing {

// Called with each tab page once it is shown (to take the window's picture, for example).
using TSurPage = std::function<void(QWidget& page)>;

// One line per fault, naming the widgets by their path of object names and giving their sizes;
// empty when the window is clean. The tab widgets are left on their current page.
std::vector<std::string> DefautsDisposition(QWidget& fenetre, const TSurPage& surPage = {});

}  // namespace karvelon::testing
