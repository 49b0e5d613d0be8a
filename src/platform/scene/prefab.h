// Prefabs: one object tree kept in its own file and placed in many scenes.
//
// A prefab file holds { "object": { ...one object, as in a scene... } }. A
// scene places it among its objects or an object's children with
//   { "prefab": "asset:prefabs/panel.prefab.json", "id": "pause",
//     "name": ..., "position": ..., "rotation": ..., "scale": ..., "active": ... }
// (all but "prefab" optional). The copy's root takes the placement's id and
// its other ids become "pause.INNER", so one prefab can be placed twice; a
// "#INNER" reference inside the prefab follows the rename, any other "#id"
// means the scene's own object (a pause panel reaching "#player"). Without
// an id the copy keeps the prefab's ids as they are.
//
// A piece first met in one scene can be kept there, written out as that
// scene's own objects, and taken by the others:
//   { "prefab": "asset:scenes/Level1.scene.json#pause", "id": "pause" }
// places a copy of the object whose id is "pause" in Level1. Its inner ids are
// spelled as that scene has them ("pause.button"); placed under another id
// they move to it ("menu.button").
#pragma once

#include <string>

#include "platform/scene/json_value.h"

namespace afus {

// Replaces every placement in `objects` (a scene's list, searched through
// children and into the placed prefabs themselves) by its expanded copy.
// Returns "" or one message naming the placement and, for a bad prefab file,
// the file.
std::string expand_prefabs(Json& objects);

}  // namespace afus
