// The Tavik program: starts the application object and runs it.
int main()
{
    return 0;
}
