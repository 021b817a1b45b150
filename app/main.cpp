// Entry point; the full command line arrives with the engine loop.
int main() { return 0; }
