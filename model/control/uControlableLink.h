#pragma once
// The readings link of a controlable, as the control model sees it. The readings link library
// derives TLinkZemBold from IControlableLink and installs its factory at start-up; every
// controlable (driver, vehicle, company card) makes its link through it on first use and owns it.
#include <functional>
#include <memory>
#include <string>

namespace karvelon {

class TControlable;
class TLecture;
class TModifActiviteNew;
class TzemAnalyse;

class IControlableLink {
public:
    virtual ~IControlableLink();
    // True when one of the sub-readings of the link's reading manager belongs to that stored
    // reading.
    virtual bool HasSousLecture(const TLecture& lecture) const = 0;
    // The label of the kind of a logged change and the text of its values before and after.
    virtual void DescribeModif(const TModifActiviteNew& modif, std::string& typeModif, std::string& texte) = 0;
    // Loads the controlable's stored readings into the engine (built in: nothing to load).
    virtual void Remplissage(TzemAnalyse* analyse);
};

using TControlableLinkFactory = std::function<std::unique_ptr<IControlableLink>(TControlable& controlable)>;

// Installs the factory of the links; an empty one restores the built-in factory, whose links hold
// no readings and describe nothing.
void SetControlableLinkFactory(TControlableLinkFactory factory);
// A new link for the controlable, by the installed factory.
std::unique_ptr<IControlableLink> CreateControlableLink(TControlable& controlable);

}  // namespace karvelon
