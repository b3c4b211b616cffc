# The command line starts for every file a script converts: linking the C++
# runtime in saves the dynamic linker most of its work at each start.
target_link_options(dialmorph PRIVATE -static-libstdc++ -static-libgcc)
