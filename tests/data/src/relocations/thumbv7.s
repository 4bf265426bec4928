@ Relocations a Thumb-2 assembler writes for Windows on ARM, for the test of relocation type names
@ (tests/coff/constant_names_test.cpp, which assembles it with llvm-mc).
    .syntax unified
    .thumb
    .text
    .globl f
    .thumb_func
f:
    movw r0, :lower16:var   @ MOV32T (the pair)
    movt r0, :upper16:var
    bl g                    @ BRANCH24T
    blx g                   @ BLX23T
    beq.w g                 @ BRANCH20T
    bx lr
    .data
var:
    .long g                 @ ADDR32
    .rva g                  @ ADDR32NB
    .secrel32 var           @ SECREL
    .secidx var             @ SECTION
