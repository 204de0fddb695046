#pragma once

// Declared by the iPhone side's leaderboard; it has no members.
class QUORILeaderboard {};
