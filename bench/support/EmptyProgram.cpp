// The floor of a process launch: a C++ program that does nothing.
int main() { return 0; }
