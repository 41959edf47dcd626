#pragma once
// The cells of the stat-level and class-upgrade panels ("ETC/StatCell", "ETC/UpgradeCell").

void RegisterUpgradeTemplates();
