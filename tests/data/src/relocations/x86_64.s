# Relocations an x64 assembler writes, for the test of relocation type names
# (tests/coff/constant_names_test.cpp, which assembles it with llvm-mc).
    .text
    .globl f
f:
    call g                  # REL32
    leaq var(%rip), %rax    # REL32
    ret
    .data
var:
    .quad g                 # ADDR64
    .long g                 # ADDR32
    .rva g                  # ADDR32NB
    .secrel32 var           # SECREL
    .secidx var             # SECTION
