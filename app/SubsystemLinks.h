#pragma once
// The links between subsystems that may not depend on each other (the mini TV and the cartoon promotion, the
// cross-promotion display and the in-app browser), made once per engine run by the program that has them all.
void LinkSubsystems();
