// DevToolsService's JSON: formatting and minifying through the one JSON writer (core/JsonText).
#include "features/devtools/DevToolsService.h"

#include "core/JsonText.h"

#include <nlohmann/json.hpp>

namespace {

// Copies field by field, so that callers get the service's own error type and not JsonText's.
DevToolsService::Error devToolsError(const JsonText::Error &error)
{
    return { error.domain, error.code, error.description };
}

// An error comes with empty text, and a text with no error. Callers should test the error, since
// empty text alone does not tell which case they have.
DevToolsService::TextOutcome textOutcome(const JsonText::Outcome &outcome)
{
    if (outcome.error)
        return { {}, devToolsError(*outcome.error) };
    return { outcome.text, std::nullopt };
}

} // namespace

std::optional<std::string> DevToolsService::writeJson(const nlohmann::json &value, bool pretty)
{
    return JsonText::write(value, pretty);
}

DevToolsService::TextOutcome DevToolsService::formatJson(const QString &text, int indentation)
{
    return textOutcome(JsonText::format(text, indentation));
}

DevToolsService::TextOutcome DevToolsService::minifyJson(const QString &text)
{
    return textOutcome(JsonText::minify(text));
}
