# Relocations an x86 assembler writes, for the test of relocation type names
# (tests/coff/constant_names_test.cpp, which assembles it with llvm-mc).
    .text
    .globl _f
_f:
    calll _g                # REL32
    movl _var, %eax         # DIR32
    ret
    .data
_var:
    .long _g                # DIR32
    .rva _g                 # DIR32NB
    .secrel32 _var          # SECREL
    .secidx _var            # SECTION
