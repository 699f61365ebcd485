// What the player's side hits and scores: items against the ship, shots,
// missiles and volley shots against the formation units and the bosses.
#pragma once
#include <cstdint>

// Moves shots and missiles, tests them and the items, adds the score.
void ResolvePlayerHits();
// Score capped at 999999999; HighScore follows it.
void AddScore(int32_t points);

void MarkUnitHit(int32_t unit);
void TakePowerUp();
void TakeUnitItem(int32_t unit);

// Moves the volley shots, retires those off screen, hit-tests the rest.
void MoveVolleyShots();
// The unit test and the boss test for volley shot i, still flying after its move.
void TestVolleyShotHits(int32_t i);
