#pragma once
// The modal runner of widget tests: each modal form runs the next step of the script instead of
// an event loop and is closed; a form the script does not expect, or of another class than the
// step's, fails the test.
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "shell/forms/uExecuteurModal.h"
#include "shell/forms/uFormAncetre.h"

namespace karvelon::testing {

class TExecuteurScripte final : public IExecuteurModal {
public:
    TExecuteurScripte() { SetExecuteurModal(this); }
    ~TExecuteurScripte() override { SetExecuteurModal(nullptr); }
    TExecuteurScripte(const TExecuteurScripte&) = delete;
    TExecuteurScripte& operator=(const TExecuteurScripte&) = delete;

    // The next form shown, of class Forme, runs this step.
    template <class Forme>
    void Ensuite(std::function<void(Forme&)> etape) {
        etapes_.push_back([etape = std::move(etape)](TFormAncetre& forme) {
            if (auto* typee = dynamic_cast<Forme*>(&forme))
                etape(*typee);
            else
                ADD_FAILURE() << "unexpected modal form " << forme.NomClasseForme();
        });
    }
    bool Termine() const { return etapes_.empty(); }

    TResultatModal Execute(TFormAncetre& forme) override {
        if (etapes_.empty()) {
            ADD_FAILURE() << "unexpected modal form " << forme.NomClasseForme();
            return ResultatModal(forme);
        }
        auto etape = std::move(etapes_.front());
        etapes_.pop_front();
        etape(forme);
        forme.close();
        return ResultatModal(forme);
    }

private:
    std::deque<std::function<void(TFormAncetre&)>> etapes_;
};

}  // namespace karvelon::testing
