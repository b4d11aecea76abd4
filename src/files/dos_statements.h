// The statements and functions of the DOS services.
#pragma once

namespace okb {

struct Interp;

// The DOS services: directory statements, the command shell, the environment, the clock,
// device control strings, leaving the interpreter and the device-error functions.
void StatementFiles(Interp& in);    // FE 81 FILES
void StatementSystem(Interp& in);   // FE 83 SYSTEM
void StatementName(Interp& in);     // FE 84 NAME
void StatementKill(Interp& in);     // FE 87 KILL
void StatementDate(Interp& in);     // FE 8D DATE$ =
void StatementTime(Interp& in);     // FE 8E TIME$ =
void StatementIoctl(Interp& in);    // FE 96 IOCTL
void StatementChdir(Interp& in);    // FE 97 CHDIR
void StatementMkdir(Interp& in);    // FE 98 MKDIR
void StatementRmdir(Interp& in);    // FE 99 RMDIR
void StatementShell(Interp& in);    // FE 9A SHELL
void StatementEnviron(Interp& in);  // FE 9B ENVIRON

void FunctionDate(Interp& in);     // FE 8D DATE$
void FunctionTime(Interp& in);     // FE 8E TIME$
void FunctionErdev(Interp& in);    // FE 95 ERDEV and ERDEV$
void FunctionIoctl(Interp& in);    // FE 96 IOCTL$
void FunctionEnviron(Interp& in);  // FE 9B ENVIRON$

// Copies the DOS environment block into the emulated PC's memory at EnvironmentSegment, where
// the PSP points and machine code finds it; start-up and ENVIRON call it.
void PublishEnvironment(Interp& in);

}  // namespace okb
