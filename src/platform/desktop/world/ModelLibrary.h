#pragma once
// Loads the procedural models, skeletons and effects of assets/models/ on first use and keeps
// them for the renderer's life. A file that cannot be read or has a wrong field is logged once
// (naming the file and the field) and its model is drawn as far as it could be read; an
// unknown model name is logged once and draws nothing.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/desktop/world/ModelData.h"

namespace vd {

class ModelLibrary {
public:
    static constexpr const char* kFolder = "models/";

    // "characters/Knight", "weapons/Katana", "props/Chest"; null when it does not exist.
    const ModelDef* Model(std::string_view name);
    // "effects/blood"; null when it does not exist.
    const EffectDef* Effect(std::string_view name);
    const SkeletonDef* Skeleton(std::string_view name);
    // Problems logged so far (missing files, wrong fields): 0 for sound content.
    int problems() const { return problems_; }

private:
    std::unique_ptr<ModelDef> LoadModel(const std::string& name, int depth);
    void ReadParts(const nlohmann::json& doc, const std::string& file, ModelDef& model);

    std::map<std::string, std::unique_ptr<ModelDef>, std::less<>> models_;
    std::map<std::string, std::unique_ptr<EffectDef>, std::less<>> effects_;
    std::map<std::string, std::unique_ptr<SkeletonDef>, std::less<>> skeletons_;
    int problems_ = 0;
    SkeletonDef single_{{BoneDef{"root", -1, glm::vec3(0.0f)}}, {}};  // skeleton of models without one
};

}  // namespace vd
