/*
 * Reads the fighter's body measurements out of a JSON document and keeps one loaded copy for the
 * program. Parse starts from the built-in values and overwrites what the document supplies, adding
 * a line to the error list for a problem. Shipped and ShippedErrors go through the same managed
 * object, so whichever is called first triggers the load and the logging.
 */
#include "content/FighterBody.h"

#include <nlohmann/json.hpp>

#include "core/ContentFieldReader.h"
#include "core/Log.h"
#include "core/Resources.h"

namespace vd {

namespace {

// The reference points into doc or at a static empty object, so it stays valid after the call;
// with the empty object the section's fields keep their built-in values.
const nlohmann::json& Member(const nlohmann::json& doc, const char* key, ContentFieldReader& top) {
    static const nlohmann::json empty = nlohmann::json::object();
    const auto it = doc.find(key);
    if (it == doc.end() || !it->is_object()) {
        top.Fail(std::string("\"") + key + "\" is missing or not an object");
        return empty;
    }
    return *it;
}

// The shipped body with the problems found in its file, kept as a manager so tests can reload it.
struct ShippedFighterBody {
    FighterBody body;
    std::vector<std::string> errors;

    ShippedFighterBody() {
        const auto doc = Resources::LoadJson(FighterBody::kResource);
        if (!doc || !doc->is_object()) {
            errors.push_back(std::string(FighterBody::kResource) + ": cannot be read; the fighter keeps its built-in body");
        } else {
            body = FighterBody::Parse(*doc, errors);
        }
        for (const std::string& e : errors) Log::Error("content", e);
    }
};

}  // namespace

const FighterBody& FighterBody::Shipped() { return Manager<ShippedFighterBody>::Instance().body; }

const std::vector<std::string>& FighterBody::ShippedErrors() { return Manager<ShippedFighterBody>::Instance().errors; }

FighterBody FighterBody::Parse(const nlohmann::json& document, std::vector<std::string>& errors) {
    FighterBody b;
    const std::string file(kResource);
    static const nlohmann::json none = nlohmann::json::object();
    // A document that is not an object is read as an empty one, which keeps the lookups by key
    // below valid.
    const nlohmann::json& doc = document.is_object() ? document : none;
    ContentFieldReader top(doc, file, errors);
    top.Positive("uiAnchorHeight", b.uiAnchorHeight, true);
    top.Positive("blowReach", b.blowReach, true);

    ContentFieldReader body(Member(doc, "body", top), file + ": body", errors);
    body.Positive("radius", b.radius, true);
    body.Positive("height", b.height, true);
    // Vec3 is given no required flag, so an absent centre has to be reported separately.
    if (!body.Has("center")) body.Fail("\"center\" is missing");
    body.Vec3("center", b.center);

    ContentFieldReader agent(Member(doc, "agent", top), file + ": agent", errors);
    agent.Positive("radius", b.agentRadius, true);
    agent.Positive("height", b.agentHeight, true);
    return b;
}

}  // namespace vd
