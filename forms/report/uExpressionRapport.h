#pragma once
// The expressions of the report fields and lists over the model: member paths, the variables of
// a connection, literals, if/then/else/endif, and/or/not, comparisons, "+", and the operations
// ->size, ->first, ->orderby(e), ->orderdescending(e), ->select(e), .asString,
// .formatDateTime('format') and Class.allInstances. Names match without regard to case.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "model/framework/zemModelObject.h"

namespace karvelon {

class TModel;

// A value of an expression: a model value or a list of objects.
using TValeurExpression = std::variant<std::monostate, std::string, std::int32_t, bool, double, TCurrency,
                                       TModelBlob, TModelObject*, std::vector<TModelObject*>>;
// The variables an expression may name (any case).
using TVariablesExpression = std::map<std::string, TModelValue>;

struct TNoeudExpression;

class TExpressionRapport {
public:
    // EZEMException naming the text and the position for a malformed expression.
    explicit TExpressionRapport(std::string_view texte);
    ~TExpressionRapport();
    TExpressionRapport(TExpressionRapport&&) noexcept;
    TExpressionRapport& operator=(TExpressionRapport&&) noexcept;

    // Evaluated on the element (nullptr: only variables, literals and the instances of the space);
    // EZEMException for an unknown name.
    TValeurExpression Evalue(TModelObject* element, const TVariablesExpression& variables,
                             TModelSpace* espace = nullptr) const;
    // The value a field takes: a list gives nothing.
    TModelValue Valeur(TModelObject* element, const TVariablesExpression& variables) const;
    // The names that neither the class (walked along the paths) nor the variables know, for a
    // check of the expressions against the model.
    std::vector<std::string> NomsInconnus(const TModelClassInfo& classe, const TModel& modele,
                                          const std::vector<std::string>& variables) const;

private:
    std::unique_ptr<TNoeudExpression> racine_;
};

// The objects of a value: a list's, one object's, or none.
std::vector<TModelObject*> ObjetsExpression(const TValeurExpression& valeur);

// A member path alone ("a.b.c"), which the connection reads directly.
bool EstCheminSimple(std::string_view texte);

}  // namespace karvelon
