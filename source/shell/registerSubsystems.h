#pragma once

// The classes of every subsystem the program ships, and the catalogue's
// declaration, registered with the object factory. The entry program calls
// this before its start-up runs; anything that stands for the whole program
// (its tests among them) calls the same, so that no subsystem is left out.
void registerSubsystemClasses();
