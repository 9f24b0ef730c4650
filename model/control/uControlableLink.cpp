/*
 * Keeps one link factory for the whole program and makes links through it, falling back to an
 * empty link when none is installed or it returns null.
 */
#include "model/control/uControlableLink.h"

namespace karvelon {

namespace {

// The link of a program without the readings link.
class TEmptyLink final : public IControlableLink {
public:
    bool HasSousLecture(const TLecture&) const override { return false; }
    void DescribeModif(const TModifActiviteNew&, std::string& typeModif, std::string& texte) override {
        typeModif.clear();
        texte.clear();
    }
};

// A static inside a function is built on the first call, so a factory can be installed even during
// another file's static initialisation.
TControlableLinkFactory& Factory() {
    static TControlableLinkFactory factory;
    return factory;
}

}  // namespace

IControlableLink::~IControlableLink() = default;

void IControlableLink::Remplissage(TzemAnalyse*) {}

void SetControlableLinkFactory(TControlableLinkFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<IControlableLink> CreateControlableLink(TControlable& controlable) {
    std::unique_ptr<IControlableLink> link;
    // Calling an empty std::function throws, hence the test first.
    if (Factory()) link = Factory()(controlable);
    if (!link) link = std::make_unique<TEmptyLink>();
    return link;
}

}  // namespace karvelon
