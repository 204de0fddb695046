#pragma once

// Declared by the iPhone side's advertising; it has no members.
class AdS {};
