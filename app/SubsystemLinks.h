#pragma once
// The links between subsystems that the folder order keeps apart (README.md, Layout): the backend's view of
// the menu, the menu's developer switches and its cartoon view's return scene, the mini TV and the cartoon
// promotion, the cross-promotion display and the in-app browser. Made once per engine run, after the engine
// starts, by the program that has them all (and by tests that run those subsystems together).
void LinkSubsystems();
