/*
 * Outfit categories; All has no equipment field of its own.
 */
#pragma once

enum class OutfitTypes { All = 0, Head = 1, Body = 2, Legs = 3, Face = 4, Hand = 5, Foot = 6, Wrist = 7 };
