/*
 * Creates the scene's audio objects and passes a match start on to the managers. AddTo runs
 * AddManagers first, then adds the object that picks the scene's track.
 */
#include "frontend/AudioSetup.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "frontend/AudioManager.h"
#include "frontend/MusicManager.h"
#include "frontend/UiSoundsManager.h"

namespace vd {

void AudioSetup::AddManagers(World& world) {
    // One missing manager is enough to build a full new set; the copies that turn out to be
    // duplicates remove themselves.
    if (AudioManager::Instance() && MusicManager::Instance() && UiSoundsManager::Instance()) return;
    GameObject* object = world.Create(kObjectName);
    // The audio manager first: the others and the settings read its bank and switches.
    object->AddComponent<AudioManager>();
    object->AddComponent<MusicManager>();
    object->AddComponent<UiSoundsManager>();
}

void AudioSetup::AddTo(World& world, SceneMusic::Track track) {
    AddManagers(world);
    world.Create(kMusicObjectName)->AddComponent<SceneMusic>()->track = track;
}

void AudioSetup::MatchStarts() {
    // Either manager may be absent, and the other still does its part.
    if (UiSoundsManager* sounds = UiSoundsManager::Instance()) sounds->SelectMode();
    if (MusicManager* music = MusicManager::Instance()) music->PlayBattleMusic();
}

}  // namespace vd
