#include "platform/PhoneInterface.h"

// The exchanges with the game server come with the online configuration and score sync; until
// then these start no request and change nothing.
void PhoneInterface::UpdateOnlineConfig() {}

void PhoneInterface::RequestGameData() {}

void PhoneInterface::SaveLeveStarAndScore(int score, const std::string& stardata,
                                          const std::string& scoredata) {}
